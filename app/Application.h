#pragma once

namespace veltrac {

// The whole program: start-up in its order, then the event loop until the main window has
// closed. Returns the process's exit status.
int RunApplication(int argc, char** argv);

}  // namespace veltrac
