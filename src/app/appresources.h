#pragma once

// Makes the program's built-in pictures (":/pictures/...") available; safe to
// call more than once.
void initAppResources();

class QIcon;
// The program's icon, which every window carries.
QIcon applicationIcon();
