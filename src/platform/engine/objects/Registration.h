#pragma once
// A list of every live component of one kind, kept by the components themselves, so that a
// pass over one kind (the UI, the meshes) need not look through every object for it.
#include <cstddef>
#include <vector>

namespace engine {

/// A member of a T, made with the T's `this`: it puts the T in All() and takes it out when
/// the T is destroyed. All() is in no order (the last takes the place of one that leaves).
template <class T>
class Registration {
 public:
  explicit Registration(T* owner) : slot_(Lists().objects.size()) {
    Lists().objects.push_back(owner);
    Lists().entries.push_back(this);
  }
  ~Registration() {
    auto& [objects, entries] = Lists();
    objects[slot_] = objects.back();
    entries[slot_] = entries.back();
    entries[slot_]->slot_ = slot_;
    objects.pop_back();
    entries.pop_back();
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

  /// Every T that exists, in scenes or staged.
  static const std::vector<T*>& All() { return Lists().objects; }

 private:
  struct Both {
    std::vector<T*> objects;
    std::vector<Registration*> entries;  // each object's registration, at the same place
  };
  static Both& Lists() {
    // never freed: components of a world torn down at exit still leave it
    static auto* both = new Both;
    return *both;
  }
  std::size_t slot_;  // its place in the lists
};

}  // namespace engine
