// Dispatch and event interfaces built from their members.
#include "component/server.h"

namespace tv::component {

// Each TvMethodInfo points into its Member's vectors, and info_ points into methods_, so neither
// members_ nor methods_ may change after this constructor.
Interface::Interface(const char* name, const char* helpString, const TvGuid& iid,
                     std::vector<Member> members)
    : members_(std::move(members)) {
  methods_.reserve(members_.size());
  for (const Member& m : members_) {
    // Parameter names are passed on only when there is one per parameter; otherwise the table gets
    // null and argument error messages show only the argument's number.
    methods_.push_back(TvMethodInfo{
        m.name, m.dispid, m.result, static_cast<uint16_t>(m.params.size()), m.params.data(),
        m.paramNames.size() == m.params.size() ? m.paramNames.data() : nullptr});
  }
  info_ = TvInterfaceInfo{name, helpString, iid, static_cast<int32_t>(methods_.size()),
                          methods_.data()};
}

// Linear search in declaration order: the first member with the DISPID wins, and null means the
// interface has none.
const Member* Interface::Find(int32_t dispid) const {
  for (const Member& m : members_) {
    if (m.dispid == dispid) return &m;
  }
  return nullptr;
}

const TvMethodInfo* Interface::FindInfo(int32_t dispid) const {
  return DispatchFindMethod(&info_, dispid);
}

}  // namespace tv::component
