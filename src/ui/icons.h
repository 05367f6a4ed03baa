// The program's pictures, drawn at start-up so that no image files need to ship:
// the toolbar's three commands, the dialogs' picture buttons and the program icon.
#pragma once

#include <QIcon>
#include <QImage>

namespace pikorem::ui {

QIcon ProgramIcon();
// The program icon alone at `size` x `size` pixels (the desktop's PNG icons).
QImage ProgramIconImage(int size);
QIcon StartIcon();       // start a run
QIcon ParamsIcon();      // parameters
QIcon StopIcon();        // stop the run
QIcon FolderIcon();      // pick a folder; a folder in the directory list
QIcon OpenFolderIcon();  // the directory list's current folder
QIcon ListIcon();        // show the list of source folders
QIcon SaveIcon();        // save the parameters
QIcon CloseIcon();       // close a dialog
QIcon OkIcon();          // confirm

}  // namespace pikorem::ui
