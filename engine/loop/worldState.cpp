/*
 * Computes per-object and world digests and a readable form of the same state. visitState lists
 * the attributes once and is walked both by a hashing sink for digests and by a text sink for
 * reports, so the two cover the same fields. Object digests keyed by id are combined, in id order,
 * into a 64-bit world digest. digestChanges and applyChanges turn two digest maps into a change
 * list and back, which lets a recording store only what changed between digest lines.
 */
#include "loop/worldState.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "core/utility.h"
#include "world/ViewObject.h"
#include "world/WorldManager.h"

namespace tq {

namespace {

const std::uint32_t FNV32_OFFSET = 2166136261u;
const std::uint32_t FNV32_PRIME = 16777619u;
const std::uint64_t FNV64_OFFSET = 14695981039346656037ull;
const std::uint64_t FNV64_PRIME = 1099511628211ull;

// Hashes the values' bytes: cheap enough to run over every object every few steps.
class HashSink {
public:
  // Hashes the value's bytes as they sit in memory, so digests match only between builds with the
  // same int and float layout; the key is ignored.
  void add(const char *, int value) { bytes(&value, sizeof(value)); }
  void add(const char *, float value) { bytes(&value, sizeof(value)); }
  // A bool hashes as the int 0 or 1, so its size in memory plays no part.
  void add(const char *, bool value) { add("", static_cast<int>(value)); }
  void add(const char *, const std::string &value) {
    // The length is hashed after the bytes, so the fields "ab","c" and "a","bc" give different
    // digests.
    bytes(value.data(), value.size());
    add("", static_cast<int>(value.size()));
  }
  std::uint32_t digest() const { return hash; }

private:
  void bytes(const void *p_data, std::size_t size) {
    const auto *p_byte = static_cast<const unsigned char *>(p_data);
    for (std::size_t i = 0; i < size; i++)
      hash = (hash ^ p_byte[i]) * FNV32_PRIME;
  }
  std::uint32_t hash = FNV32_OFFSET;
};

// Writes the values as key:value items, for a person to read.
class TextSink {
public:
  void add(const char *key, int value) { item(key, toString(value)); }
  void add(const char *key, float value) { item(key, toString(value)); }
  void add(const char *key, bool value) { item(key, toString(value)); }
  void add(const char *key, const std::string &value) { item(key, value); }
  const std::string &getText() const { return text; }

private:
  // Every item ends in a comma, the last one included.
  void item(const char *key, const std::string &value) { text += std::string(key) + ":" + value + ","; }
  std::string text;
};

// The one list of what a digest covers, walked by both sinks.
template <typename Sink> void visitState(const Object &object, Sink &sink) {
  // Field order is part of the hash: adding, removing or reordering a field changes every digest,
  // and existing recordings stop matching.
  sink.add("id", object.getId());
  sink.add("type", object.getType());
  sink.add("is_active", object.isActive());
  sink.add("is_visible", object.isVisible());
  const Box box = object.getBox();
  sink.add("box-corner-x", box.getCorner().getX());
  sink.add("box-corner-y", box.getCorner().getY());
  sink.add("box-horizontal", box.getHorizontal());
  sink.add("box-vertical", box.getVertical());
  sink.add("pos-x", object.getPosition().getX());
  sink.add("pos-y", object.getPosition().getY());
  sink.add("x_velocity", object.getVelocity().getX());
  sink.add("y_velocity", object.getVelocity().getY());
  sink.add("x_acceleration", object.getAcceleration().getX());
  sink.add("y_acceleration", object.getAcceleration().getY());
  sink.add("altitude", object.getAltitude());
  // Solidness is hashed as its int value.
  sink.add("solidness", static_cast<int>(object.getSolidness()));
  sink.add("no_soft", object.getNoSoft());
  const Animation animation = object.getAnimation();
  sink.add("sprite", animation.getName());
  sink.add("index", animation.getIndex());
  sink.add("slowdown_count", animation.getSlowdownCount());
  sink.add("follow_path", object.getFollowPath());
  sink.add("avoid_collisions", object.getAvoidCollisions());
  // A view object shows game state (health, points) that its position does not.
  if (const auto *p_view = dynamic_cast<const ViewObject *>(&object)) {
    sink.add("view_string", p_view->getViewString());
    sink.add("view_value", p_view->getValue());
  }
}

} // namespace

std::uint32_t objectDigest(const Object &object) {
  HashSink sink;
  visitState(object, sink);
  return sink.digest();
}

std::string objectState(const Object &object) {
  TextSink sink;
  visitState(object, sink);
  return sink.getText();
}

WorldDigest takeWorldDigest() {
  WorldDigest digest;
  // Passing true includes inactive objects, so deactivating an object changes its digest instead
  // of dropping it from the world.
  const ObjectList objects = WorldManager::getInstance().getAllObjects(true);
  for (ObjectListIterator it(&objects); !it.isDone(); it.next())
    digest.objects[it.currentObject()->getId()] = objectDigest(*it.currentObject());
  digest.world = combineDigests(digest.objects);
  return digest;
}

// The map's id order makes the result independent of the order of the world's list. Each entry
// hashes its id and digest as two 32-bit words.
std::uint64_t combineDigests(const std::map<int, std::uint32_t> &objects) {
  std::uint64_t hash = FNV64_OFFSET;
  for (const auto &entry : objects) {
    const std::uint32_t words[2] = {static_cast<std::uint32_t>(entry.first), entry.second};
    unsigned char bytes[sizeof(words)];
    std::memcpy(bytes, words, sizeof(words));
    for (unsigned char byte : bytes)
      hash = (hash ^ byte) * FNV64_PRIME;
  }
  return hash;
}

std::string worldHex(std::uint64_t world) {
  char text[24];
  // Sixteen zero-padded lower-case hex digits, so equal digests give equal text.
  std::snprintf(text, sizeof(text), "%016" PRIx64, world);
  return text;
}

// Removed ids come first, then added or changed ones, each group in id order. Example: before
// {1:a, 2:b} and after {2:c, 3:d} give 1 removed, 2 changed to c, then 3 added as d.
std::vector<DigestEntry> digestChanges(const std::map<int, std::uint32_t> &before,
                                       const std::map<int, std::uint32_t> &after) {
  std::vector<DigestEntry> changes;
  for (const auto &entry : before)
    if (after.find(entry.first) == after.end())
      changes.push_back({entry.first, true, 0});
  for (const auto &entry : after) {
    const auto found = before.find(entry.first);
    if (found == before.end() || found->second != entry.second)
      changes.push_back({entry.first, false, entry.second});
  }
  return changes;
}

// Inverse of digestChanges: applying digestChanges(before, after) to a copy of before yields
// after.
void applyChanges(std::map<int, std::uint32_t> &objects, const std::vector<DigestEntry> &changes) {
  for (const DigestEntry &entry : changes) {
    if (entry.removed)
      objects.erase(entry.id);
    else
      objects[entry.id] = entry.digest;
  }
}

} // namespace tq
