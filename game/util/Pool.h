#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneManager.h"

#include <vector>

namespace game {

// A fixed-size stack of inactive copies of a template, filled once before the first frame.
// Pop activates and hands out the most recently returned element; an empty pool gives none
// and never grows.
template <class T>
class Pool : public engine::Component {
public:
    // The most copies an authored pool may hold.
    static constexpr int32_t MAX_COUNT = 1024;

    // The copies hang under `holder`, the pool's own object unless given.
    void Create(int32_t count, engine::GameObject& prefab, engine::Transform* holder = nullptr)
    {
        if (poolObjects.capacity() == 0) poolObjects.reserve(static_cast<size_t>(count > 0 ? count : 0));
        for (int32_t i = 0; i < count; ++i) {
            engine::GameObject& copy = engine::Instantiate(prefab, holder ? holder : &GetTransform());
            copy.SetActive(false);
            poolObjects.emplace_back(copy.GetComponent<T>());
        }
    }

    T* Pop()
    {
        while (!poolObjects.empty()) {
            T* element = poolObjects.back().Get();
            poolObjects.pop_back();
            if (!element) continue; // destroyed with its object: skip it
            element->GetGameObject().SetActive(true);
            return element;
        }
        return nullptr;
    }

    // An element already in the pool stays there once: a pooled effect returns itself when
    // it is switched off, so switching it off here may have returned it already.
    void Push(T* element)
    {
        if (!element) return;
        element->GetGameObject().SetActive(false);
        for (const engine::Ref<T>& held : poolObjects) {
            if (held == element) return;
        }
        poolObjects.emplace_back(element);
    }

    size_t Available() const { return poolObjects.size(); }
    const std::vector<engine::Ref<T>>& Elements() const { return poolObjects; }

protected:
    std::vector<engine::Ref<T>> poolObjects;
};

} // namespace game
