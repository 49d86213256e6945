#pragma once
// One lazily created instance per type, never destroyed. Main thread only: creation is unguarded.

template <class T> class Singleton {
public:
    static T* getInstance()
    {
        static T* s_pInstance = nullptr;
        if (!s_pInstance)
            s_pInstance = new T();
        return s_pInstance;
    }

protected:
    Singleton() = default;
};
