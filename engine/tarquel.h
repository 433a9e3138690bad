#pragma once
// Every public header of the engine, for games that want all of it.

#include "Box.h"
#include "Event.h"
#include "EventCollision.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventNetwork.h"
#include "EventOut.h"
#include "EventPath.h"
#include "EventStep.h"
#include "EventView.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "Path.h"
#include "Vector.h"
#include "geometry.h"
