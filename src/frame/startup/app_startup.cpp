/*
 * Runs start-up as nested routines: the outer one waits for the service list, then initialises the
 * container and schedules the game scene. A routine returned by an asynchronous service runs
 * inside a guard that catches its exceptions. A failed routine simply finishes, so the shared
 * _servicesFailed flag is what tells the waiting routines to stop. Start clears that flag before
 * the outer routine begins.
 */
#include "frame/startup/app_startup.h"

#include <exception>
#include <string>

#include "frame/containers/mono_container.h"
#include "frame/startup/service_initializers.h"
#include "platform/content/field_reader.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"

namespace mh {
namespace {

const char* const kPrefix = "<color=darkblue>Corlith:</color> ";

void LogServiceFailure(const std::string& service, const std::string& error) {
  engine::log::Error(std::string(kPrefix) + "service " + service + " failed to initialise: " + error +
                     "; start-up stopped");
}

// Runs a service's own routine, turning an error inside it, or inside any routine it waits on,
// into a logged failure of the service. After a failure nothing of the service runs again.
class GuardedServiceRoutine : public engine::Routine {
 public:
  // The flag is held by reference and belongs to the AppStartup, which must therefore outlive this
  // routine.
  GuardedServiceRoutine(std::unique_ptr<engine::Routine> inner, std::string service, bool& failed)
      : _inner(std::move(inner)), _service(std::move(service)), _failed(failed) {}

  engine::Yield Step() override {
    // A routine nested in this one may have failed while this one waited, so the flag is checked
    // before resuming.
    if (_failed) return engine::Yield::Finished();
    try {
      engine::Yield next = _inner->Step();
      // A nested routine is handed back to the caller and not stepped here, so this try block
      // would miss its exceptions. It gets a guard of its own with the same service name and flag.
      if (next.kind == engine::Yield::Kind::Wait && next.nested)
        next.nested = std::make_unique<GuardedServiceRoutine>(std::move(next.nested), _service, _failed);
      return next;
    } catch (const std::exception& error) {
      LogServiceFailure(_service, error.what());
      _failed = true;
      return engine::Yield::Finished();
    }
  }

 private:
  std::unique_ptr<engine::Routine> _inner;
  std::string _service;
  bool& _failed;
};

}  // namespace

class AppStartup::InitServicesRoutine : public engine::Routine {
 public:
  explicit InitServicesRoutine(AppStartup& startup) : _startup(startup) {}

  engine::Yield Step() override {
    auto& list = _startup.ServicesToInitBeforeAppStartup;
    // This is the step after a wait: the entry at _index has finished its routine and is
    // registered only now. If entry 1 is asynchronous, the wait leaves _index at 1; this step
    // registers entry 1, and the loop goes on from 2.
    if (_waiting) {
      _waiting = false;
      if (_startup._servicesFailed) return engine::Yield::Finished();
      if (!Register(list[_index].Get())) return engine::Yield::Finished();
      ++_index;
    }
    for (; _index < list.size(); ++_index) {
      // An empty entry is passed over: both casts give null, and Register returns true for it.
      engine::Object* entry = list[_index].Get();
      std::string name = entry ? entry->DebugName() : "<missing>";
      try {
        if (auto* async = dynamic_cast<IAsyncServiceInitializer*>(entry)) {
          // A null routine means there is nothing to wait for, so the entry is registered in this
          // same step.
          if (std::unique_ptr<engine::Routine> routine = async->InitService()) {
            _waiting = true;
            return engine::Yield::WaitFor(
                std::make_unique<GuardedServiceRoutine>(std::move(routine), name, _startup._servicesFailed));
          }
        } else if (auto* sync = dynamic_cast<ISyncServiceInitializer*>(entry))
          sync->InitService();
      } catch (const std::exception& error) {
        LogServiceFailure(name, error.what());
        _startup._servicesFailed = true;
        return engine::Yield::Finished();
      }
      if (!Register(entry)) return engine::Yield::Finished();
    }
    return engine::Yield::Finished();
  }

 private:
  // Lets a service that is also a container component register with the application container.
  bool Register(engine::Object* entry) {
    auto* component = dynamic_cast<IComponent*>(entry);
    MonoContainer* container = _startup.appContainer.Get();
    // An entry that is no container component, or a start-up without a container, counts as
    // success; false is returned only when registering threw.
    if (!component || !container) return true;
    try {
      component->Register(*container);
    } catch (const std::exception& error) {
      LogServiceFailure(entry->DebugName(), error.what());
      _startup._servicesFailed = true;
      return false;
    }
    return true;
  }

  AppStartup& _startup;
  std::size_t _index = 0;
  bool _waiting = false;
};

class AppStartup::StartupRoutine : public engine::Routine {
 public:
  explicit StartupRoutine(AppStartup& startup) : _startup(startup) {}

  engine::Yield Step() override {
    // The first step only waits for the services; the second runs once their routine has finished
    // and does the rest.
    if (_step++ == 0) {
      _startup._loadStarted = false;
      return engine::Yield::WaitFor(_startup.InitServices());
    }
    if (_startup._servicesFailed) return engine::Yield::Finished();
    if (MonoContainer* container = _startup.appContainer.Get()) {
      try {
        // Init comes after the services because they register with this container while the list
        // is worked through.
        container->Init();
      } catch (const std::exception& error) {
        engine::log::Error(std::string(kPrefix) + "app container " + container->DebugName() +
                           " failed to initialise: " + error.what() + "; start-up stopped");
        return engine::Yield::Finished();
      }
    }
    engine::log::Info(std::string(kPrefix) + "start-up finished");
    _startup.InitCallback();
    return engine::Yield::Finished();
  }

 private:
  AppStartup& _startup;
  int _step = 0;
};

AppStartup::AppStartup() {
  // InitCallback invokes LoadGame by this name, so the two strings must match.
  ExposeMethod("LoadGame", [this] { LoadGame(); });
}

void AppStartup::ReadFields(engine::content::FieldReader& reader) {
  reader.ReferenceList("ServicesToInitBeforeAppStartup", ServicesToInitBeforeAppStartup);
  reader.Reference("appContainer", appContainer);
}

void AppStartup::SetAppContainer(MonoContainer* container) { appContainer = container; }

void AppStartup::Start() {
  _servicesFailed = false;
  StartRoutine(std::make_unique<StartupRoutine>(*this));
}

std::unique_ptr<engine::Routine> AppStartup::InitServices() { return std::make_unique<InitServicesRoutine>(*this); }

void AppStartup::InitCallback() {
  // A repeated call schedules no second load until a new start-up routine clears the flag.
  if (_loadStarted) return;
  Invoke("LoadGame", kGameLoadDelay);
  _loadStarted = true;
}

void AppStartup::LoadGame() { GetEngine().LoadScene(kGameSceneIndex, engine::LoadSceneMode::Single); }

}  // namespace mh
