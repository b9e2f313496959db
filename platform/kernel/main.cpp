// The program's entry: the start-up code runs the saver's WinMain.
#include "kernel/startup.h"
#include "skeleton.h"

int main(int argc, char** argv) { return platform::kernel::Main(argc, argv, WinMain); }
