#include "Demo.h"

#include "DemoInput.h"
#include "GameOver.h"
#include "Title.h"
#include "audio/Music.h"
#include "core/EventStep.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "graphics/ResourceManager.h"
#include "world/WorldManager.h"

namespace {

// Steps the end picture of a demo game shows before the title comes back, well before the end
// picture would end the run.
const int END_PICTURE_STEPS = 120;

void markAllForDelete(const tq::Object *p_kept) {
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  tq::ObjectList objects = world_manager.getAllObjects(true);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    if (it.currentObject() != p_kept) {
      world_manager.markForDelete(it.currentObject());
    }
  }
}

bool endPictureUp() {
  return !tq::WorldManager::getInstance().objectsOfType("GameOver").isEmpty();
}

} // namespace

Demo::Demo(tq::Box boundary, tq::Box view) : title_boundary(boundary), title_view(view) {
  setViewString("DEMO");
  setDrawValue(false);
  setLocation(tq::TOP_CENTER);
  registerInterest(tq::STEP_EVENT);
  demoInput().begin();
}

int Demo::eventHandler(const tq::Event *p_event) {
  if (p_event->getType() != tq::STEP_EVENT) {
    return tq::ViewObject::eventHandler(p_event);
  }
  if (leaving) {
    showTitle();
    return 0;
  }
  end_steps = endPictureUp() ? end_steps + 1 : 0;
  if (demoInput().isEndRequested() || end_steps >= END_PICTURE_STEPS) {
    backToTitle();
  }
  return 0;
}

// Everything of the demo game goes. Monsters leave drops and bursts as they are destroyed, so
// the title comes back a step later, once those are cleared away too.
void Demo::backToTitle() {
  demoInput().finish();
  markAllForDelete(this);
  tq::Music *p_music = tq::ResourceManager::getInstance().getMusic("background");
  if (p_music) {
    p_music->stop();
  }
  leaving = true;
}

// The title where it was, with nothing of the demo game left, this sign included.
void Demo::showTitle() {
  markAllForDelete(nullptr);
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  world_manager.setViewFollowing(nullptr);
  world_manager.setBoundary(title_boundary);
  world_manager.setView(title_view);
  new Title(true);
}
