// LifeResources.h - registers the program's resources: the menu, the dialogs, and the compiled-in bitmaps and icons.
#pragma once

/// Registers the resources; call it before the first LoadBitmap or LoadIcon. Later calls do nothing.
void RegisterLifeResources();
