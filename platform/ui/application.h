// The application object of the windowing layer and the program's arguments.
//
// Contract:
// - StartApplication must run once, before any other operation of the layer: it
//   creates the application object, sets the numeric locale back to "C" right after
//   it (so printf and number reading use a point), fixes the widget style, and keeps
//   the arguments. Calling it again does nothing.
// - GetProgramPath gives the first argument, the path the program was started by
//   ("" when there was none).
#pragma once

namespace plat {

void StartApplication(int& argc, char** argv);
const char* GetProgramPath();

}  // namespace plat
