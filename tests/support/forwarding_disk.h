// forwarding_disk.h: a Disk that hands every call to another one (the system's by default), for tests
// that change one operation (a read that fails, a write that tells, a full disk) and keep the rest real.
#pragma once
#include "runtime/platform/files_disk.h"

namespace twtest {

class ForwardingDisk : public rt::files::Disk {
public:
    explicit ForwardingDisk(rt::files::Disk& to = rt::files::os_disk()) : _to(to) {}
    rt::files::ReadResult read(const std::string& p) override { return _to.read(p); }
    bool exists(const std::string& p) override { return _to.exists(p); }
    bool is_folder(const std::string& p) override { return _to.is_folder(p); }
    std::vector<std::string> list(const std::string& p, int& err) override { return _to.list(p, err); }
    int make_folders(const std::string& p) override { return _to.make_folders(p); }
    int write_new(const std::string& p, const std::string& d, bool sync) override { return _to.write_new(p, d, sync); }
    int append(const std::string& p, const std::string& d) override { return _to.append(p, d); }
    int rename(const std::string& a, const std::string& b) override { return _to.rename(a, b); }
    int remove(const std::string& p) override { return _to.remove(p); }
    void sync_folder(const std::string& p) override { _to.sync_folder(p); }

private:
    rt::files::Disk& _to;
};

}  // namespace twtest
