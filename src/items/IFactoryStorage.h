// How a pooled object hands itself back to the factory that gave it out.
#pragma once

namespace Services::Pooling {

template <class T>
class IFactoryStorage {
  public:
    virtual ~IFactoryStorage() = default;
    virtual void ReturnToStorage(T* go) = 0;
};

}  // namespace Services::Pooling
