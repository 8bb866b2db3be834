#pragma once
#include "EditionOptions.h"

// This edition's options, for the program to give before its application
// object runs (the audio page's binding exists once the main window is made).
EDITION_OPTIONS QuilletEditionOptions();
