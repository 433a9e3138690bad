#pragma once
// Digests of the world's state for checking that a replay follows its recording: one per object
// (id, type, position, velocity and the attributes its text form holds) and one for the world.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "input/recording.h"

namespace tq {

class Object;

// Object digests by id, and the world's digest over them in id order.
struct WorldDigest {
  std::map<int, std::uint32_t> objects;
  std::uint64_t world = 0;
};

std::uint32_t objectDigest(const Object &object);
// The same attributes as key:value items, for reports.
std::string objectState(const Object &object);

// Every object the world manager holds, active or not.
WorldDigest takeWorldDigest();
// The world digest over a set of object digests.
std::uint64_t combineDigests(const std::map<int, std::uint32_t> &objects);
std::string worldHex(std::uint64_t world);

// What changed from `before` to `after`, as a digest line lists it.
std::vector<DigestEntry> digestChanges(const std::map<int, std::uint32_t> &before,
                                       const std::map<int, std::uint32_t> &after);
void applyChanges(std::map<int, std::uint32_t> &objects, const std::vector<DigestEntry> &changes);

} // namespace tq
