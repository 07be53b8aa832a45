#include "platform/packages/Weapons.h"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Scratch.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace mm {

namespace {
constexpr const char* kOwnerOperation = "SetOwner";

// Calls the operation on every component of the object that registers it, whether or not the object
// is active yet (a message would not reach an object that has not woken up).
void CallOnComponents(GameObject& go, std::string_view op, const Arg& arg) {
    Scratch<Ref<Component>> targets;
    for (auto& c : go.components()) targets->emplace_back(c.get());
    for (auto& ref : *targets) {
        Component* c = ref.Get();
        if (!c) continue;
        const TypeDesc* desc = Types().TypeOf(*c);
        if (desc && desc->FindOp(op)) (void)desc->Call(c, op, arg);
    }
}

void RemoveObject(GameObject* go) {
    if (auto* entry = go->GetComponent<WeaponPoolEntry>()) {
        entry->Return();
        return;
    }
    Destroy(go);
}

// A dynamic body flies by itself; a kinematic one (or none) is moved by the projectile.
Rigidbody* DynamicBody(const Component& c) {
    Rigidbody* rb = c.GetComponent<Rigidbody>();
    return rb && !rb->isKinematic() ? rb : nullptr;
}
}  // namespace

void RegisterWeaponTypes(TypeRegistry& registry) {
    registry.Register<WeaponPoolEntry>("WeaponPoolEntry");
    registry.Register<WeaponObjectPool>("WeaponObjectPool");
    registry.Register<WeaponProjectile>("WeaponProjectile");
    registry.Register<WeaponLauncher>("WeaponLauncher");
}

// ---- WeaponPoolEntry ----

void WeaponPoolEntry::Return() {
    returnAt_ = -1;
    if (WeaponObjectPool* p = pool.Get()) {
        p->Return(gameObject());
    } else {
        Destroy(gameObject());
    }
}

void WeaponPoolEntry::ReturnAfter(float seconds) {
    returnAt_ = Time::time() + std::max(seconds, 0.0f);
}

void WeaponPoolEntry::Update() {
    if (returnAt_ >= 0 && inUse_ && Time::time() >= returnAt_) Return();
}

void WeaponPoolEntry::OnDestroy() {
    // Destroyed while handed out (by its scene, or by whoever held it): it is no longer out.
    if (!inUse_) return;
    inUse_ = false;
    if (WeaponObjectPool* p = pool.Get()) {
        auto it = p->stock_.find(key_);
        if (it != p->stock_.end() && it->second.inUse > 0) --it->second.inUse;
    }
}

void WeaponPoolEntry::Describe(TypeInfo<WeaponPoolEntry>& t) {
    t.Field("pool", &WeaponPoolEntry::pool).Op("Return", &WeaponPoolEntry::Return);
}

// ---- WeaponObjectPool ----

WeaponObjectPool* WeaponObjectPool::Shared() {
    if (!Engine::HasCurrent()) return nullptr;
    WeaponObjectPool* found = nullptr;
    Engine::Current().ForEachObjectOfType<WeaponObjectPool>([&](WeaponObjectPool* p) {
        if (p->enabled()) found = p;
        return found != nullptr;
    });
    return found;
}

Transform* WeaponObjectPool::Storage() {
    if (!storage_.Alive()) {
        GameObject* holder = GameObject::Create(name() + " storage");
        holder->SetActive(false);
        holder->transform()->SetParent(transform(), false);
        storage_ = holder;
    }
    return storage_->transform();
}

GameObject* WeaponObjectPool::Take(const std::string& key, Vector3 position, Quaternion rotation,
                                   const Prepare& prepare) {
    auto it = stock_.find(key);
    if (it == stock_.end()) return nullptr;
    auto& list = it->second.idle;
    while (!list.empty()) {
        GameObject* go = list.back().Get();
        list.pop_back();
        if (!go) continue;  // destroyed while idle
        go->transform()->SetPositionAndRotation(position, rotation);
        auto* entry = go->GetComponent<WeaponPoolEntry>();
        HandedOut(it->second, *entry);
        if (go->transform()->parent()) {
            go->SetActive(true);  // still under the inactive holder: nothing wakes yet
            if (prepare) prepare(*go);
            go->transform()->SetParent(nullptr, true);
        } else {
            // Waiting switched off at the top of the scene: prepared while off, then switched on, with
            // no change of place in the hierarchy.
            if (prepare) prepare(*go);
            go->SetActive(true);
        }
        return go;
    }
    return nullptr;
}

int WeaponObjectPool::SparesFor(int made) {
    return std::max(made, 0);
}

int WeaponObjectPool::KeepIdle(const Stock& stock) const {
    return std::max({maxPerTemplate, stock.reserved, 2 * stock.peak});
}

void WeaponObjectPool::HandedOut(Stock& stock, WeaponPoolEntry& entry) {
    entry.inUse_ = true;
    entry.returnAt_ = -1;
    entry.takenAt_ = Time::time();
    ++stock.inUse;
    stock.peak = std::max(stock.peak, stock.inUse);
}

std::string WeaponObjectPool::KeyOf(const Prefab& prefab) {
    return "prefab:" + prefab.path();
}

void WeaponObjectPool::MakeSpares(Stock& stock, const std::string& key, int wanted,
                                  const std::function<GameObject*()>& make) {
    const int room = KeepIdle(stock) - static_cast<int>(stock.idle.size());
    const int spares = std::min(wanted, room);
    // New objects wait behind the ones that have been out before, which are handed out first: a shot
    // that has fired once fires again as it is enabled, a new one on its first frame, so reserving more
    // does not change when shots fire while there are old ones to take.
    std::vector<Ref<GameObject>> made;
    made.reserve(static_cast<size_t>(std::max(spares, 0)));
    for (int i = 0; i < spares; ++i) {
        // Made under the inactive holder, where nothing on it wakes up: it waits there to be handed out.
        GameObject* spare = make();
        auto* entry = spare->GetComponent<WeaponPoolEntry>();
        if (!entry) entry = spare->AddComponent<WeaponPoolEntry>();
        entry->pool = this;
        entry->key_ = key;
        entry->inUse_ = false;
        ++created_;
        ++stock.made;
        made.emplace_back(spare);
    }
    stock.idle.insert(stock.idle.begin(), made.begin(), made.end());
}

GameObject* WeaponObjectPool::Adopt(GameObject* made, const std::string& key, Vector3 position, Quaternion rotation,
                                    const Prepare& prepare) {
    ++created_;
    Stock& stock = stock_[key];
    ++stock.made;
    // Made under the inactive holder, so nothing on it has woken up yet: the entry is in place first.
    auto* entry = made->GetComponent<WeaponPoolEntry>();
    if (!entry) entry = made->AddComponent<WeaponPoolEntry>();
    entry->pool = this;
    entry->key_ = key;
    HandedOut(stock, *entry);
    made->transform()->SetPositionAndRotation(position, rotation);
    made->SetActive(true);
    if (prepare) prepare(*made);
    made->transform()->SetParent(nullptr, true);
    return made;
}

GameObject* WeaponObjectPool::Spawn(const std::shared_ptr<Prefab>& prefab, Vector3 position, Quaternion rotation,
                                    const Prepare& prepare) {
    if (!prefab) throw MissingReference("WeaponObjectPool.Spawn: the template is not set");
    // The key is built in storage kept between shots, so handing out a waiting shot allocates nothing.
    std::string& key = keyScratch_;
    key.assign("prefab:").append(prefab->path());
    if (GameObject* go = Take(key, position, rotation, prepare)) return go;
    // Spares are made before the new object wakes, while `key` still names this template (waking may
    // spawn effects, which reuse the key's storage).
    GameObject* made = Instantiate(*prefab, position, rotation, Storage());
    Stock& stock = stock_[key];
    MakeSpares(stock, key, SparesFor(stock.made), [&] { return Instantiate(*prefab, position, rotation, Storage()); });
    return Adopt(made, key, position, rotation, prepare);
}

GameObject* WeaponObjectPool::Spawn(GameObject* original, Vector3 position, Quaternion rotation,
                                    const Prepare& prepare) {
    if (!original) throw MissingReference("WeaponObjectPool.Spawn: the template is not set");
    const ObjectId id = original->id();
    std::string& key = keyScratch_;
    key.assign("object:").append(std::to_string(id.index)).append(":").append(std::to_string(id.generation));
    if (GameObject* go = Take(key, position, rotation, prepare)) return go;
    GameObject* made = Instantiate(original, position, rotation, Storage());
    Stock& stock = stock_[key];
    MakeSpares(stock, key, SparesFor(stock.made), [&] { return Instantiate(original, position, rotation, Storage()); });
    return Adopt(made, key, position, rotation, prepare);
}

void WeaponObjectPool::Return(GameObject* object) {
    if (!object) return;
    auto* entry = object->GetComponent<WeaponPoolEntry>();
    if (!entry || entry->pool.Get() != this) {
        Destroy(object);
        return;
    }
    entry->returnAt_ = -1;
    if (!entry->inUse_) return;  // already back
    entry->inUse_ = false;
    Stock& stock = stock_[entry->key_];
    if (stock.inUse > 0) --stock.inUse;
    stock.longestUse = std::max(stock.longestUse, Time::time() - entry->takenAt_);
    auto& list = stock.idle;
    if (static_cast<int>(list.size()) >= KeepIdle(stock)) {
        Destroy(object);
        return;
    }
    // A shot at the top of the scene waits there, switched off; one put somewhere else goes back under
    // the holder.
    if (object->transform()->parent())
        object->transform()->SetParent(Storage(), true);
    else
        object->SetActive(false);
    list.push_back(object);
}

void WeaponObjectPool::ReturnAfter(GameObject* object, float seconds) {
    if (!object) return;
    auto* entry = object->GetComponent<WeaponPoolEntry>();
    if (!entry || entry->pool.Get() != this) {
        Destroy(object, std::max(seconds, 0.0f));
        return;
    }
    entry->ReturnAfter(seconds);
}

namespace {
// The templates an object template names in its components' fields (the effects a shot creates where it
// lands, for one), each once, in the order they appear.
void NamedTemplates(const Json& object, std::vector<std::shared_ptr<Prefab>>& out) {
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
        for (const Json& c : *comps) {
            if (!c.is_object()) continue;
            for (auto& [field, value] : c.items()) {
                if (!value.is_string()) continue;
                const std::string& path = value.get_ref<const std::string&>();
                if (path.rfind("prefabs/", 0) != 0 || !path.ends_with(".json")) continue;
                std::shared_ptr<Prefab> named;
                try {
                    named = Prefab::LoadAsset(path);
                } catch (const ContentError&) {
                    continue;  // not a template after all; the content check names real faults
                }
                if (std::none_of(out.begin(), out.end(), [&](auto& p) { return p == named; })) out.push_back(named);
            }
        }
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (const Json& k : *kids)
            if (k.is_object()) NamedTemplates(k, out);
}
}  // namespace

void WeaponObjectPool::Reserve(const std::shared_ptr<Prefab>& prefab, int count) {
    Reserve(prefab, count, 1);
}

void WeaponObjectPool::Reserve(const std::shared_ptr<Prefab>& prefab, int count, int depth) {
    if (!prefab) throw MissingReference("WeaponObjectPool.Reserve: the template is not set");
    if (count <= 0) return;
    const std::string key = KeyOf(*prefab);
    Stock& stock = stock_[key];
    stock.reserved += count;
    const Vector3 at{};
    const Quaternion rotation = Quaternion::identity();
    // Made under the inactive holder, like spares: they wake when handed out.
    if (stock.made < stock.reserved)
        MakeSpares(stock, key, stock.reserved - stock.made,
                   [&] { return Instantiate(*prefab, at, rotation, Storage()); });
    if (depth <= 0) return;
    std::vector<std::shared_ptr<Prefab>> named;
    NamedTemplates(prefab->object(), named);
    for (auto& p : named)
        if (p != prefab) Reserve(p, count, depth - 1);
}

void WeaponObjectPool::Release(const std::shared_ptr<Prefab>& prefab, int count) {
    if (!prefab || count <= 0) return;
    std::vector<std::shared_ptr<Prefab>> named{prefab};
    NamedTemplates(prefab->object(), named);
    for (auto& p : named) {
        auto it = stock_.find(KeyOf(*p));
        if (it != stock_.end()) it->second.reserved = std::max(it->second.reserved - count, 0);
    }
}

float WeaponObjectPool::LongestUse(const std::shared_ptr<Prefab>& prefab) const {
    if (!prefab) return 0;
    auto it = stock_.find(KeyOf(*prefab));
    return it == stock_.end() ? 0 : it->second.longestUse;
}

int WeaponObjectPool::madeCount(const std::shared_ptr<Prefab>& prefab) const {
    if (!prefab) return 0;
    auto it = stock_.find(KeyOf(*prefab));
    return it == stock_.end() ? 0 : it->second.made;
}

int WeaponObjectPool::inUseCount(const std::shared_ptr<Prefab>& prefab) const {
    if (!prefab) return 0;
    auto it = stock_.find(KeyOf(*prefab));
    return it == stock_.end() ? 0 : it->second.inUse;
}

int WeaponObjectPool::idleCount() const {
    int n = 0;
    for (auto& [key, stock] : stock_)
        for (auto& r : stock.idle) n += r.Alive() ? 1 : 0;
    return n;
}

void WeaponObjectPool::OnDestroy() {
    // Idle objects waiting at the top of the scene go with the pool, as those under its holder do.
    for (auto& [key, stock] : stock_)
        for (auto& r : stock.idle)
            if (GameObject* go = r.Get(); go && !go->transform()->parent()) Destroy(go);
    stock_.clear();
}

void WeaponObjectPool::Describe(TypeInfo<WeaponObjectPool>& t) {
    t.Field("maxPerTemplate", &WeaponObjectPool::maxPerTemplate);
}

// ---- WeaponProjectile ----

void WeaponProjectile::OnEnable() {
    bornAt_ = Time::time();
    if (Rigidbody* rb = DynamicBody(*this)) rb->SetVelocity(transform()->forward() * Speed);
}

void WeaponProjectile::TurnTowardTarget(float dt) {
    Transform* target = Target.Get();
    if (!Homing || !target || !target->gameObject()->activeInHierarchy()) return;
    const Vector3 to = target->position() - transform()->position();
    if (to.sqrMagnitude() < 1e-8f) return;
    const Quaternion aim = Quaternion::LookRotation(to);
    transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), aim, TurnSpeed * dt));
}

void WeaponProjectile::Update() {
    if (LifeTime > 0 && Time::time() >= bornAt_ + LifeTime) {
        RemoveObject(gameObject());
        return;
    }
    if (DynamicBody(*this)) return;  // flown by the physics (steered in FixedUpdate)
    const float dt = Time::deltaTime();
    TurnTowardTarget(dt);
    transform()->SetPosition(transform()->position() + transform()->forward() * (Speed * dt));
}

void WeaponProjectile::FixedUpdate() {
    Rigidbody* rb = DynamicBody(*this);
    if (!rb || !Homing) return;
    TurnTowardTarget(Time::fixedDeltaTime());
    rb->SetVelocity(transform()->forward() * Speed);
}

void WeaponProjectile::Describe(TypeInfo<WeaponProjectile>& t) {
    t.Field("Speed", &WeaponProjectile::Speed)
        .Field("Homing", &WeaponProjectile::Homing)
        .Field("TurnSpeed", &WeaponProjectile::TurnSpeed)
        .Field("Target", &WeaponProjectile::Target)
        .Field("LifeTime", &WeaponProjectile::LifeTime);
}

// ---- WeaponLauncher ----

Transform* WeaponLauncher::FindTarget() const {
    Transform* best = nullptr;
    float bestSq = TargetRange * TargetRange;
    const Vector3 from = transform()->position();
    Scratch<GameObject*> tagged;
    for (const std::string& tagName : TargetTags) {
        tagged->clear();
        Engine::Current().FindGameObjectsWithTag(tagName, *tagged);
        for (GameObject* go : *tagged) {
            const float sq = (go->transform()->position() - from).sqrMagnitude();
            if (sq <= bestSq) {
                bestSq = sq;
                best = go->transform();
            }
        }
    }
    return best;
}

void WeaponLauncher::SetTarget(GameObject* target) {
    Target = target ? target->transform() : nullptr;
}

void WeaponLauncher::SetTrigger(bool held) {
    triggerHeld_ = held;
}

Quaternion WeaponLauncher::AimRotation(const Transform& muzzle) const {
    Vector3 dir = muzzle.forward();
    if (Transform* target = Target.Get()) {
        const Vector3 to = target->position() + AimOffset - muzzle.position();
        if (to.sqrMagnitude() > 1e-8f) dir = to.normalized();
    }
    Quaternion aim = Quaternion::LookRotation(dir);
    if (Spread > 0) {
        // A random tilt off the aim, up to Spread degrees, around a random axis across it.
        Random& rng = GlobalRandom();
        const float roll = rng.Range(0.0f, 360.0f);
        const float tilt = rng.Range(0.0f, Spread);
        aim = aim * Quaternion::Euler(0, 0, roll) * Quaternion::Euler(tilt, 0, 0);
    }
    return aim;
}

void WeaponLauncher::Launch(Transform& muzzle) {
    WeaponObjectPool* pool = UsePool ? WeaponObjectPool::Shared() : nullptr;
    GameObject* owner = Owner.Alive() ? Owner.Get() : transform()->root()->gameObject();
    lastShot_.clear();
    for (int i = 0; i < std::max(ShotsPerFire, 1); ++i) {
        const Vector3 position = muzzle.position();
        const Quaternion rotation = AimRotation(muzzle);
        auto prepare = [&](GameObject& shot) {
            if (auto* mover = shot.GetComponent<WeaponProjectile>()) mover->Target = Target;
            CallOnComponents(shot, kOwnerOperation, Arg(Ref<GameObject>(owner)));
        };
        GameObject* shot = nullptr;
        if (pool) {
            shot = pool->Spawn(Projectile, position, rotation, prepare);
        } else {
            // A plain instance wakes as it is made; its first frame (where shots fire) is still ahead.
            shot = Instantiate(Projectile, position, rotation);
            prepare(*shot);
        }
        lastShot_.push_back(shot);
    }
}

bool WeaponLauncher::TryFire() {
    if (!Projectile) return false;
    const float now = Time::time();
    if (hasFired_ && now < lastFireTime_ + FireRate) return false;
    if (!TargetTags.empty()) {
        Transform* current = Target.Get();
        if (!current || !current->gameObject()->activeInHierarchy()) Target = FindTarget();
    }
    Transform& muzzle = Muzzle.Alive() ? *Muzzle : *transform();
    hasFired_ = true;
    lastFireTime_ = now;
    ++shotsFired_;
    Launch(muzzle);
    return true;
}

void WeaponLauncher::Fire() {
    (void)TryFire();
}

void WeaponLauncher::Start() {
    // The shots this weapon can have in flight wait in the pool from now on, so firing makes nothing:
    // a shot lives as long as the longest one of its template seen so far, and at least one interval
    // between shots until one has come back (two shots out at the end of an interval).
    lastShot_.reserve(static_cast<size_t>(std::max(ShotsPerFire, 1)));  // room for one volley
    if (!UsePool || !Projectile) return;
    WeaponObjectPool* pool = WeaponObjectPool::Shared();
    if (!pool) return;
    const float rate = std::max(FireRate, 1e-3f);
    const float life = std::max(pool->LongestUse(Projectile), rate);
    const int intervals = static_cast<int>(std::min(life / rate, 1e4f)) + 1;
    const int count = std::min(std::max(ShotsPerFire, 1) * intervals, std::max(pool->maxPerTemplate, 1));
    pool->Reserve(Projectile, count);
    reservedIn_ = pool;
    reservedTemplate_ = Projectile;
    reserved_ = count;
}

void WeaponLauncher::OnDestroy() {
    if (WeaponObjectPool* pool = reservedIn_.Get()) pool->Release(reservedTemplate_, reserved_);
    reserved_ = 0;
    reservedTemplate_.reset();
}

void WeaponLauncher::Update() {
    if (Automatic && triggerHeld_) (void)TryFire();
}

void WeaponLauncher::Describe(TypeInfo<WeaponLauncher>& t) {
    t.Field("Projectile", &WeaponLauncher::Projectile)
        .Field("FireRate", &WeaponLauncher::FireRate)
        .Field("Muzzle", &WeaponLauncher::Muzzle)
        .Field("Target", &WeaponLauncher::Target)
        .Field("TargetTags", &WeaponLauncher::TargetTags)
        .Field("TargetRange", &WeaponLauncher::TargetRange)
        .Field("Spread", &WeaponLauncher::Spread)
        .Field("ShotsPerFire", &WeaponLauncher::ShotsPerFire)
        .Field("Automatic", &WeaponLauncher::Automatic)
        .Field("UsePool", &WeaponLauncher::UsePool)
        .Field("Owner", &WeaponLauncher::Owner)
        .Op("Fire", &WeaponLauncher::Fire)
        .Op("SetTrigger", &WeaponLauncher::SetTrigger)
        .Op("SetTarget", &WeaponLauncher::SetTarget);
}

}  // namespace mm
