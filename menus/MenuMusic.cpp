/*
 * On waking, an object looks through the roots of the persistent scene and switches itself off if
 * another there bears its name.
 */
#include "menus/MenuMusic.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void MenuMusic::Awake() {
    const mm::Scene* kept = mm::Engine::Current().persistentScene();
    if (!kept || gameObject()->scene() == kept) return;
    for (const mm::GameObject* root : kept->roots())
        if (root != gameObject() && root->name == name()) {
            gameObject()->SetActive(false);
            return;
        }
}

void MenuMusic::Describe(mm::TypeInfo<MenuMusic>&) {}
