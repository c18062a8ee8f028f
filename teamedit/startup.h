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
// The same for a picture shown only later (the cap sheet, the pitcher
// page): the buffer is made and the entry read and checked now, with the
// same fatal texts, and the pixels decoded by ShownPicture when first asked
// for, against the display palette of now. Start-up is then quicker by the
// pictures not yet seen.
void PreparePicture(const char* name, int width, int height, vbuffer::Buffer& b,
                    const char* no_buffer, const char* no_picture);
// b, its picture decoded first if PreparePicture left it waiting.
vbuffer::Buffer& ShownPicture(vbuffer::Buffer& b);
