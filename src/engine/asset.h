// Data assets: shared, reflected tables loaded once from assets/data and referenced by name.
#pragma once

#include <string>

#include "engine/reflect/type_info.h"

namespace engine {

class Asset : public Reflected {
  public:
    const std::string& assetName() const { return assetName_; }
    void setAssetName(std::string n) { assetName_ = std::move(n); }

  private:
    std::string assetName_;
};

}  // namespace engine
