// The first start in a folder that holds none of the game's files, with no
// game directory named: a box in the window says how to name one and offers
// a sample game directory in the data folder, made by the data tool.
#pragma once
#include <string>

// $XDG_DATA_HOME/zyr/game (else ~/.local/share/zyr/game); "" when there is
// no home to look in.
std::string sample_game_directory();

// Shows the box (the window open, before the program's start-up). When the
// user takes the sample it is made unless it is there already, and the
// program goes on in it: true. False when the user quits or the sample
// cannot be made (said in a box and on stderr).
bool first_run(const char* program, const std::string& settings_file);
