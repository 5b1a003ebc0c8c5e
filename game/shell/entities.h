// The process-wide entity lists and pointers of a level. Created empty at
// library load and never destroyed; level teardown empties the lists.
// Main thread only.
#pragma once

#include "engine/core/ref_array.h"

class Origin; // game/actors/origin.h
class Hero;

extern engine::RefArray<Origin>& objects;     // logic runs every frame
extern engine::RefArray<Origin>& preobjects;  // made mid-frame, merged next frame
extern engine::RefArray<Origin>& collisions;  // tested pairwise for overlap
extern Hero* person;                          // the running level's hero, or null
extern Origin* ttarget;                       // target of the selected tool, or null
