#pragma once
// The game world: owns every object from its construction to its deletion, moves the objects
// each step with collision and out-of-bounds events, draws them layer by layer, and keeps the
// world boundary and the view, which may follow one object with some slack.
#include <string>

#include "core/Box.h"
#include "core/Manager.h"
#include "core/ObjectList.h"
#include "core/Vector.h"
#include "world/Object.h"
#include "world/SceneGraph.h"

namespace tq {

class WorldManager : public Manager {
public:
  static WorldManager &getInstance();
  WorldManager(const WorldManager &) = delete;
  WorldManager &operator=(const WorldManager &) = delete;

  int startUp() override;
  // Deletes every object, including any that destructors create while the world is torn down.
  void shutDown() override;
  // Objects register here for the game's own event types.
  bool isValid(std::string event_type) const override;

  int insertObject(Object *p_o);
  // Called by the object's destructor: the world forgets the object entirely.
  int removeObject(Object *p_o);
  // Deferred deletion: the object lives until the end of the current or next update.
  int markForDelete(Object *p_o);

  ObjectList getAllObjects(bool include_inactive = false) const;
  ObjectList objectsOfType(std::string type);
  ObjectList getCollisions(const Object *p_o, Vector where) const;

  // Moves an object with collision handling; 0 when it moved, -1 when it did not. The collision
  // handlers run before the object moves and have the last word on it: when one of them sets the
  // mover's position or velocity, or marks the mover for deletion, the move is not made (-1) and
  // what the handler set stands. What a handler does to the other object is never undone.
  int moveObject(Object *p_o, Vector where);
  void update();
  void draw();

  Box getBoundary() const { return boundary; }
  void setBoundary(Box new_boundary) { boundary = new_boundary; }
  Box getView() const { return view; }
  void setView(Box new_view);
  Vector getViewSlack() const { return view_slack; }
  void setViewSlack(Vector new_view_slack);
  // Centres the view on a world position, kept within the boundary.
  void setViewPosition(Vector view_pos);
  int setViewFollowing(Object *p_new_view_following);
  Object *getViewFollowing() const { return view_following; }

  SceneGraph &getSceneGraph() { return scene_graph; }

private:
  WorldManager();

  int moveWithCollisions(Object *p_o, Vector where);
  Vector slideTarget(const Object *p_o, const Object *p_obstacle) const;
  bool sendCollisions(Object *p_o, const ObjectList &collisions, Vector where);
  void followView(Vector position);
  // Moves the view, and the display's origin with it.
  void placeView(Box new_view);
  void deleteMarked();
  int deleteLiveObjects();

  // Objects destroyed while the world walks a list copy are remembered until the walk ends, so
  // that the walk skips them instead of touching freed memory.
  void beginWalk() { walk_depth++; }
  void endWalk();
  bool wasDestroyed(const Object *p_o) const;

  SceneGraph scene_graph;
  ObjectList deletions;
  Object *view_following;
  Box boundary;
  Box view;
  Vector view_slack;
  ObjectList destroyed;
  int walk_depth;
  bool tearing_down;
};

} // namespace tq
