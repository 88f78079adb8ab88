#pragma once
// Services that start-up initialises one after another before the application container.
// A synchronous one does all its work in InitService; an asynchronous one returns a stepwise
// routine and is ready when that routine has finished.
#include <memory>

#include "platform/content/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace mh {

class IServiceInitializer {
 public:
  virtual ~IServiceInitializer() = default;
};

class ISyncServiceInitializer : public virtual IServiceInitializer {
 public:
  virtual void InitService() = 0;
};

class IAsyncServiceInitializer : public virtual IServiceInitializer {
 public:
  virtual std::unique_ptr<engine::Routine> InitService() = 0;
};

class SyncMonoServiceInitializer : public engine::Component, public ISyncServiceInitializer {};
class AsyncMonoServiceInitializer : public engine::Component, public IAsyncServiceInitializer {};
class SyncSOServiceInitializer : public engine::content::Asset, public ISyncServiceInitializer {};
class AsyncSOServiceInitializer : public engine::content::Asset, public IAsyncServiceInitializer {};

}  // namespace mh
