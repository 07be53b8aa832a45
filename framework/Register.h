#pragma once
// Registration of everything the session and start-up screens put into content and scripts.

namespace mm {
class TypeRegistry;
}

namespace framework {

/// Registers the components, the enumerations Scenes, SessionLocation and RewardTypes, and the
/// singletons @GameManager, @SaveData (the instance at the time of the call, so a replaced record is
/// found) and @Session (the script entry points).
void RegisterTypes(mm::TypeRegistry& types);

}  // namespace framework
