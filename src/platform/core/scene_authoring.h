#pragma once
// Writing authored values back into a scene file: what an editor's context command computed (the
// bodies of a reset, their recorded poses, the plates of a group) is stored with the scene, as the
// headless runner's --author option does. Nothing in the game records these at run time.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace tarvex {

class Component;

class SceneAuthoring {
public:
    /// Writes the current values of `fields` of `c` into the scene file `sceneFile` (relative to
    /// assets/ or absolute), at the node that builds c's object: the object's own node, or an
    /// override of the template instance it belongs to. References are written as paths from the
    /// scene root ("Lane/Counter", "#n" for the n-th component of a class), rotations as Euler angles.
    /// The file is replaced atomically; an unreadable file, an object the file does not build or a
    /// field the class lacks is refused with the reason and the file stays as it was.
    static Status writeFields(const std::string& sceneFile, const Component& c, const std::vector<std::string>& fields);

    /// Calls `method` of `c` by name (an authoring command such as "GetRBInChildrenContext") and
    /// writes every field whose value it changed into the scene file; `written` receives their
    /// names. Refused when `c` has no such method.
    static Status author(const std::string& sceneFile, Component& c, std::string_view method,
                         std::vector<std::string>* written = nullptr);
};

}  // namespace tarvex
