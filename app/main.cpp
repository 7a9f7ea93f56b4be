#include "ui/Application.h"

int main(int argc, char** argv) {
    return veltrac::ui::RunApplication(argc, argv);
}
