// LifeResources.h - makes the program's compiled-in bitmaps and icons available to LoadBitmap and LoadIcon.
#pragma once

/// Registers the resources; call it before the first LoadBitmap or LoadIcon. Later calls do nothing.
void RegisterLifeResources();
