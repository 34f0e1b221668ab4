// A callback registration that removes itself when it goes away. It holds its core object
// weakly: after the core shut down and dropped that object there is nothing left to remove.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace ZelvarEditor::Core
{
class CallbackSubscription
{
public:
    CallbackSubscription() = default;

    // `id` was returned by a Register...Callback of `owner`; `unregister` is the matching Unregister.
    template <typename Owner>
    CallbackSubscription(const std::shared_ptr<Owner>& owner, uint64_t id,
                         void (Owner::*unregister)(uint64_t))
        : m_unregister(
              [weakOwner = std::weak_ptr<Owner>(owner), id, unregister]
              {
                  if (const std::shared_ptr<Owner> alive = weakOwner.lock())
                  {
                      ((*alive).*unregister)(id);
                  }
              })
    {
    }

    CallbackSubscription(CallbackSubscription&& other) noexcept
        : m_unregister(std::exchange(other.m_unregister, {}))
    {
    }
    CallbackSubscription& operator=(CallbackSubscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_unregister = std::exchange(other.m_unregister, {});
        }
        return *this;
    }
    CallbackSubscription(const CallbackSubscription&) = delete;
    CallbackSubscription& operator=(const CallbackSubscription&) = delete;

    ~CallbackSubscription() { Reset(); }

    // Unregisters now; later calls do nothing.
    void Reset()
    {
        if (m_unregister)
        {
            std::exchange(m_unregister, {})();
        }
    }

private:
    std::function<void()> m_unregister;
};
}  // namespace ZelvarEditor::Core
