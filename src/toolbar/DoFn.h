// Callbacks kept by the bars: an object and one of its member functions, run by Invoke.
#pragma once

namespace zvq_delegate {

template <class T>
class FuncClass {
public:
    using Fn = void (T::*)();
    void Bind(T* pObject, Fn pFn)
    {
        m_pObject = pObject;
        m_pFn = pFn;
    }
    void Invoke()
    {
        if (m_pObject && m_pFn)
            (m_pObject->*m_pFn)();
    }

private:
    T* m_pObject = nullptr;
    Fn m_pFn = nullptr;
};

// A callback object: Invoke runs its Do.
class DoFn : public FuncClass<DoFn> {
public:
    DoFn() { Bind(this, &DoFn::Do); }
    virtual ~DoFn() = default;
    DoFn(const DoFn&) = delete;
    DoFn& operator=(const DoFn&) = delete;
    virtual void Do() = 0;
};

} // namespace zvq_delegate
