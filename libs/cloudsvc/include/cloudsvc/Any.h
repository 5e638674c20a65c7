// A type-tagged value: one shared object of any type, asked for by its type. The cloud
// service hands its graphics out this way, each of exactly one record type.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace zvq_any {

class Any {
public:
    Any() = default;
    template <class T>
    static Any Make(T value)
    {
        Any a;
        a.m_pValue = std::make_shared<T>(std::move(value));
        a.m_type = std::type_index(typeid(T));
        return a;
    }

    bool IsEmpty() const { return !m_pValue; }
    template <class T>
    bool Is() const
    {
        return m_pValue && m_type == std::type_index(typeid(T));
    }
    // The held record when it is a T, else null.
    template <class T>
    const T* Get() const
    {
        return Is<T>() ? static_cast<const T*>(m_pValue.get()) : nullptr;
    }

private:
    std::shared_ptr<void> m_pValue;
    std::type_index m_type = std::type_index(typeid(void));
};

}  // namespace zvq_any
