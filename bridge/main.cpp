/*
 * Hands the arguments to BridgeMain and returns its result as exit code.
 */
#include "bridge/bridge_handlers.h"

int main(int argc, char** argv) { return BridgeMain(argc, argv); }
