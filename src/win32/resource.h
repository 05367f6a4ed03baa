// Identifiers of the program's resources (Pikorem.rc), shared by the resource
// script and the code.
#pragma once

#define IDI_PIKOREM 1
// Pictures of the toolbar and the dialogs' buttons (make_icons.py draws them).
#define IDI_START 101
#define IDI_PARAMS 102
#define IDI_STOP 103
#define IDI_FOLDER 104
#define IDI_OPEN_FOLDER 105
#define IDI_LIST 106
#define IDI_SAVE 107
#define IDI_CLOSE 108
#define IDI_OK 109
