#pragma once
// Counting how often a picture changes, for the checks that nothing in the game flashes faster than
// three times a second.
#include <algorithm>
#include <vector>

// The most changes from one step's picture to the next within any `window` consecutive steps of
// `shown`, one picture per step.
template <class Picture> int mostChangesInAnyWindow(const std::vector<Picture> &shown, int window) {
  std::vector<int> changed_at;
  for (size_t i = 1; i < shown.size(); i++) {
    if (!(shown[i] == shown[i - 1]))
      changed_at.push_back(static_cast<int>(i));
  }
  int most = 0;
  for (size_t first = 0; first < changed_at.size(); first++) {
    int in_window = 0;
    for (size_t i = first; i < changed_at.size() && changed_at[i] < changed_at[first] + window; i++)
      in_window++;
    most = std::max(most, in_window);
  }
  return most;
}

// Steps in a second at the game's 33 ms step, rounded up: a window this long covers a second.
const int STEPS_PER_SECOND = 1000 / 33 + 1;
