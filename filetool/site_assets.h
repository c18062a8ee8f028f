// zyrtool site: the style sheet and the script every page uses.
#pragma once

namespace filetool::site {

// Holds the look and the behaviour of the site as two string constants, which make_pages writes
// out unchanged as site.css and site.js. They share a contract with the page builders: the class
// names, the ids q and hits, and the attributes data-type, data-v and aria-sort must stay the same
// on both sides. The sticky table heads hold on to the .scroll box around a table, so the print
// rules, which open that box, also make the heads static. The raw strings pass backslashes through
// untouched, so an escape such as \25B2 reaches the browser as a CSS escape.
inline constexpr const char* kSiteCss = R"css(:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 72rem; padding: 0 .75rem 2rem; font: 16px/1.45 system-ui, sans-serif;
  color: #111; background: #fff; overflow-wrap: anywhere; }
header nav { display: flex; gap: 1rem; padding: .6rem 0; border-bottom: 1px solid #ccc; }
a { color: #0645ad; }
a:focus-visible, button:focus-visible, .scroll:focus-visible, input:focus-visible { outline: 3px solid #e80; outline-offset: 1px; }
h1 { font-size: 1.6rem; margin: .8rem 0 .3rem; }
h2 { font-size: 1.25rem; margin: 1.4rem 0 .4rem; }
h3 { font-size: 1.05rem; margin: 1rem 0 .3rem; }
.meta { color: #444; }
.scroll { overflow: auto; max-height: 75vh; max-width: 100%; border: 1px solid #ddd; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; }
caption { text-align: left; font-weight: 600; padding: .3rem; }
th, td { padding: .15rem .45rem; border-bottom: 1px solid #eee; text-align: left; white-space: nowrap; }
.n { text-align: right; }
thead th { position: sticky; top: 0; background: #f1f1f1; z-index: 1; }
thead th button { font: inherit; font-weight: 600; background: none; border: 0; padding: 0; cursor: pointer; color: inherit; }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
tbody th { font-weight: normal; }
tfoot td, tfoot th { font-weight: 600; border-top: 2px solid #999; }
.lineups { display: flex; flex-wrap: wrap; gap: 0 2rem; }
.lineups ol { padding-left: 1.6rem; margin: 0; }
.pos { color: #555; }
.photos { display: flex; flex-wrap: wrap; gap: .8rem; }
figure { margin: 0; width: 96px; font-size: .85rem; }
.photo { display: block; border: 1px solid #000; image-rendering: pixelated; }
.placard { width: 88px; height: 97px; background: #555; color: #fff; display: flex; flex-direction: column;
  justify-content: space-around; align-items: center; font-weight: 600; }
.cap { image-rendering: pixelated; }
.board { display: flex; flex-wrap: wrap; gap: 0 2rem; }
.board > section, .lineups > section { min-width: 0; max-width: 100%; }
.search input { font: inherit; padding: .3rem; width: min(22rem, 100%); }
#hits { padding-left: 1.2rem; }
ul.teams { columns: 16rem; }
ul.seasons { columns: 12rem; }
.chart { max-width: 100%; height: auto; }
.chart .bar { fill: #6b8fd6; } .chart .line { fill: none; stroke: #c33; stroke-width: 2; }
.chart .dot { fill: #c33; } .chart .axis { stroke: #333; } .chart text { font-size: 11px; }
.fields td, .fields th { white-space: normal; }
@media print {
  header, .search { display: none; }
  body { max-width: none; font-size: 10pt; }
  .scroll { overflow: visible; max-height: none; border: 0; }
  thead th { position: static; }
  thead th button::after { content: none !important; }
  a { color: inherit; text-decoration: none; }
  table { page-break-inside: auto; } tr { page-break-inside: avoid; }
}
)css";

// The delimiter js is needed because the script contains a closing bracket followed by a quote,
// which would end a plain raw string. A sort moves the rows of the first tbody, so totals in a
// tfoot stay at the foot; text that is no number counts as minus infinity, and ties keep their
// present order. Sorting is set up before the early return, since pages without a search box leave
// there. The index is loaded by a script element, which also works for pages opened from disk.
// Hits are set as textContent, so a name is never parsed as markup.
inline constexpr const char* kSiteJs = R"js((function () {
  "use strict";
  // Sorting: each head of a sortable table is a button; numeric columns
  // sort by their numbers, the rest by text; a second click reverses.
  function key(cell, numeric) {
    var v = cell.getAttribute("data-v");
    if (v === null) v = cell.textContent.trim();
    if (!numeric) return v.toLowerCase();
    var n = parseFloat(v);
    return isNaN(n) ? -Infinity : n;
  }
  Array.prototype.forEach.call(document.querySelectorAll("table.sortable"), function (table) {
    var heads = table.tHead.rows[0].cells;
    Array.prototype.forEach.call(heads, function (th, col) {
      var button = th.querySelector("button");
      if (!button) return;
      button.addEventListener("click", function () {
        var numeric = th.getAttribute("data-type") === "num";
        var ascending = th.getAttribute("aria-sort") !== "ascending";
        Array.prototype.forEach.call(heads, function (h) { h.removeAttribute("aria-sort"); });
        th.setAttribute("aria-sort", ascending ? "ascending" : "descending");
        var body = table.tBodies[0];
        var rows = Array.prototype.map.call(body.rows, function (r, i) {
          return { row: r, key: key(r.cells[col], numeric), at: i };
        });
        rows.sort(function (a, b) {
          var d = a.key < b.key ? -1 : a.key > b.key ? 1 : 0;
          return (ascending ? d : -d) || a.at - b.at;
        });
        rows.forEach(function (r) { body.appendChild(r.row); });
      });
    });
  });
  // The search box of the home page, over the index the site carries.
  var q = document.getElementById("q"), hits = document.getElementById("hits");
  if (!q || !hits) return;
  var script = document.createElement("script");
  script.src = "search-index.js";
  document.body.appendChild(script);
  q.addEventListener("input", function () {
    var words = q.value.trim().toLowerCase();
    while (hits.firstChild) hits.removeChild(hits.firstChild);
    if (!words || !window.SITE_INDEX) return;
    var shown = 0;
    for (var i = 0; i < window.SITE_INDEX.length && shown < 50; i++) {
      var e = window.SITE_INDEX[i];
      if (e[0].toLowerCase().indexOf(words) < 0) continue;
      var li = document.createElement("li"), a = document.createElement("a");
      a.href = e[1];
      a.textContent = e[0];
      li.appendChild(a);
      li.appendChild(document.createTextNode(" (" + e[2] + ")"));
      hits.appendChild(li);
      shown++;
    }
    if (!shown) {
      var none = document.createElement("li");
      none.textContent = "Nothing found.";
      hits.appendChild(none);
    }
  });
})();
)js";

}  // namespace filetool::site
