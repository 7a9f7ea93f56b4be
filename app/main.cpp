#include "app/Application.h"
#include "core/Errors.h"
#include "core/Log.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Every action the user asks for reports its own failures; what still escapes the program
    // is a fault of it, logged on the way out.
    int status = 1;
    if (const auto error =
            veltrac::RunForUser([&] { status = veltrac::RunApplication(argc, argv); })) {
        veltrac::Log(*error);
        return 1;
    }
    return status;
}
