#pragma once

// A few forms open a form of a room above their own (the group management
// opens the payments' enrolled-student picker). Such openers are installed
// once at start-up, by the program and by the test programs alike.
void InstallFormOpeners();
