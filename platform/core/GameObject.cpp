/*
 * Keeps a scene object's component list and delivers named operations to the components on it.
 * Every added component goes through Attach, which sets its owner and type before the engine
 * learns of it. The three message calls differ only in which objects they pick; each hands the
 * work to Deliver, which finds the operation by name, fits the argument and calls it. Receivers
 * may change the scene while they run, so objects and components are gathered as Refs first and
 * checked again before use.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scratch.h"

namespace mm {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Engine::Current().CreateObject(std::move(name));
}

Scene* GameObject::scene() const {
    // Read from the root, so a child's own scene_ is not consulted.
    return transform_->root()->gameObject()->scene_;
}

std::string GameObject::Path() const {
    std::string path = name;
    // Puts each ancestor in front: "Accept", then "Panel/Accept", then "Canvas/Panel/Accept".
    // Without a transform the result is the bare name.
    for (Transform* p = transform_ ? transform_->parent() : nullptr; p; p = p->parent())
        path = p->gameObject()->name + "/" + path;
    return path;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Set before the engine is told, so it sees the new flag; setting the same value again
    // notifies nobody.
    activeSelf_ = active;
    Engine::Current().OnHierarchyActiveChanged(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->concreteType_ = detail::ConcreteTypeOf(typeid(*raw));
    components_.push_back(std::move(c));
    ++componentsVersion_;
    Engine& e = Engine::Current();
    e.KeepComponent(raw);
    // Comes last, with owner, type and list entry in place, because the behaviour's own callbacks
    // may run from here.
    if (auto* b = raw->As<Behaviour>()) {
        e.Register(b);
        e.UpdateRunnable(b);
    }
    return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeDesc* d = Types().Find(typeName);
    // A registered type without a create function also gives null.
    if (!d || !d->create) return nullptr;
    return Attach(d->create());
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeDesc* d = Types().Find(typeName);
    if (!d || !d->isInstance) return nullptr;
    for (auto& c : components_)
        if (d->isInstance(c.get())) return c.get();
    return nullptr;
}

bool GameObject::Deliver(std::string_view op, const Arg& arg) {
    // Inactive objects hear nothing; on an active one, disabled behaviours still receive.
    if (!activeInHierarchy_) return false;
    bool received = false;
    bool misfitLogged = false;
    Engine& engine = Engine::Current();
    Ref<GameObject> self(this);
    // Copy the list: a receiver may add or remove components.
    Scratch<Ref<Component>> targets;
    for (auto& c : components_) targets->emplace_back(c.get());
    for (auto& ref : *targets) {
        Component* c = ref.Get();
        if (!c) continue;
        const TypeDesc* d = Types().TypeOf(*c);
        if (!d) continue;
        const OpDesc* o = d->FindOp(op);
        if (!o) continue;
        received = true;  // a receiver exists even when the argument does not fit it
        auto converted = ConvertArg(arg, o->arg);
        if (!converted) {
            // Logged once per delivery, however many components the argument does not fit.
            if (!misfitLogged)
                LogError("Message " + std::string(op) + " to " + Path() + ": argument " + ArgToString(arg) +
                         " does not fit " + ArgKindName(o->arg));
            misfitLogged = true;
            continue;
        }
        engine.Guard(c, op, [&] { o->call(c, *converted); });
        // The call may have destroyed this object, so no member may be touched after that.
        // received is already true here, which also keeps SendMessage from calling Path() on it.
        if (!self.Alive()) break;
    }
    return received;
}

void GameObject::SendMessage(std::string_view op, const Arg& arg, bool requireReceiver) {
    if (!Deliver(op, arg) && requireReceiver)
        LogError("SendMessage " + std::string(op) + " has no receiver on " + Path());
}

void GameObject::SendMessageUpwards(std::string_view op, const Arg& arg, bool requireReceiver) {
    bool any = false;
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = transform_; t; t = t->parent()) chain.emplace_back(t->gameObject());
    // Deliver stands left of the || so that it still runs once an earlier object has received.
    for (auto& r : chain)
        if (GameObject* g = r.Get()) any = g->Deliver(op, arg) || any;
    if (!any && requireReceiver) LogError("SendMessageUpwards " + std::string(op) + " has no receiver on " + Path());
}

void GameObject::BroadcastMessage(std::string_view op, const Arg& arg, bool requireReceiver) {
    bool any = false;
    std::vector<Ref<GameObject>> all;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        all.emplace_back(g);
        auto& ch = g->transform_->children();
        // Pushed in reverse so children pop in their own order: with children A and B, the visit
        // goes this object, A, everything below A, then B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (auto& r : all)
        if (GameObject* g = r.Get(); g && g->activeInHierarchy()) any = g->Deliver(op, arg) || any;
    if (!any && requireReceiver) LogError("BroadcastMessage " + std::string(op) + " has no receiver on " + Path());
}

namespace detail {
std::vector<Component*> ComponentsOf(GameObject* go) {
    std::vector<Component*> out;
    if (!go) return out;
    for (auto& c : go->components()) out.push_back(c.get());
    return out;
}
}  // namespace detail

}  // namespace mm
