// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows: one of each, created hidden at start-up in a fixed order and
// reachable from every part of the program until the end of the run.
#pragma once

namespace tessaroo {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm8;
class Tdegrader;
class TForm10;

extern TForm1* Form1;       // main window
extern TForm2* Form2;       // "Calibrate" dialog
extern TForm3* Form3;       // "Printing ..." wait window
extern TForm4* Form4;       // splash window
extern TForm5* Form5;       // save parameters dialog
extern TForm6* Form6;       // open parameters dialog
extern TForm8* Form8;       // text editor
extern Tdegrader* degrader; // gradient window
extern TForm10* Form10;     // insert-text window

// Creates the windows in order, the main window first (its FormCreate runs before any other
// window exists).
void createForms();
// Destroys them again, the main window last.
void destroyForms();

} // namespace tessaroo
