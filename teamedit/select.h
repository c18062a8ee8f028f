// Choosing a team (franchise, then season) and loading it into tfb.
#pragma once
#include <string>

// The franchise list; the chosen three-letter abbreviation or "".
std::string SelectFranchise();
// The franchise list, then the season question; the chosen key or "".
std::string SelectTeamYear();
// Loads the team named by key (a major, farm or league key).
void LoadTeam(const std::string& key);
// Whether the last LoadTeam left its team unread because another program
// was writing the file (the box said so; nothing else changed).
bool LoadFoundBusy();
