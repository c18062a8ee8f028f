// Start-up of the team editor: buffers, display, mouse, libraries, fonts,
// menus, the page pictures and the data tables.
#pragma once
#include <cstdio>
#include <string>

#include "platform/vbuffer.h"

// Opens a data file by its DOS name or ends with "Can't open '%s:%s:%d'".
FILE* OpenFile(const char* name, const char* mode, int code);
// OpenFile's fatal check for a file that formats then opens by path: the
// file's path on this system.
std::string CheckedPath(const char* name, const char* mode, int code);

void program_init();
void formatscreen();
void load_fonts();

// A picture of RESOURCE.M01 into a fresh buffer of the given size; the
// fatal texts are the caller's ("No vb (BP)", "Can't load TEBAT.PCX").
void LoadPicture(const char* name, int width, int height, vbuffer::Buffer& b, const char* no_buffer,
                 const char* no_picture);
