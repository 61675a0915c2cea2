#pragma once

// Makes the program's built-in pictures (":/pictures/...") available; safe to
// call more than once.
void initAppResources();
