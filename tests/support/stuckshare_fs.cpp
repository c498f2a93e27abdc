// A file system that stops answering, for tests of what the program does meanwhile:
//   stuck_share MOUNTPOINT FOLDER OPERATION:NAME...
// shows the files of FOLDER read-only at MOUNTPOINT (no caching of names or attributes, so every
// look goes to it) and never answers OPERATION (getattr, open or read) on the file NAME. It runs
// one request at a time, so from then on the whole share is silent, as a network share that
// hangs; it says "stuck OPERATION NAME" on its output as it stops. Once killed, also with the
// program that started it, the kernel fails whatever waits on it and the helper unmounts it.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string folder;
std::vector<std::pair<std::string, std::string>> hangs;  // operation, name

void hangIf(const char* operation, const char* path)
{
    for (const auto& [op, name] : hangs) {
        if (op == operation && path[0] == '/' && name == path + 1) {
            std::printf("stuck %s %s\n", operation, name.c_str());
            std::fflush(stdout);
            for (;;)
                ::pause();
        }
    }
}

std::string real(const char* path) { return folder + path; }

int doGetattr(const char* path, struct stat* st, fuse_file_info*)
{
    hangIf("getattr", path);
    return ::lstat(real(path).c_str(), st) == 0 ? 0 : -errno;
}

int doReaddir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* d = ::opendir(real(path).c_str());
    if (!d)
        return -errno;
    while (const dirent* e = ::readdir(d))
        fill(buf, e->d_name, nullptr, 0, fuse_fill_dir_flags(0));
    ::closedir(d);
    return 0;
}

int doOpen(const char* path, fuse_file_info* fi)
{
    hangIf("open", path);
    if ((fi->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    const int fd = ::open(real(path).c_str(), O_RDONLY);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int doRead(const char* path, char* buf, size_t size, off_t offset, fuse_file_info* fi)
{
    hangIf("read", path);
    const ssize_t n = ::pread(int(fi->fh), buf, size, offset);
    return n < 0 ? -errno : int(n);
}

int doRelease(const char*, fuse_file_info* fi)
{
    ::close(int(fi->fh));
    return 0;
}

void* doInit(fuse_conn_info*, fuse_config* config)
{
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->use_ino = 1;
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 64;
    // Gone with the test that started it, whatever becomes of that.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    folder = argv[2];
    for (int i = 3; i < argc; ++i) {
        const char* colon = std::strchr(argv[i], ':');
        if (!colon)
            return 64;
        hangs.emplace_back(std::string(argv[i], size_t(colon - argv[i])), std::string(colon + 1));
    }
    fuse_operations ops {};
    ops.getattr = doGetattr;
    ops.readdir = doReaddir;
    ops.open = doOpen;
    ops.read = doRead;
    ops.release = doRelease;
    ops.init = doInit;
    // Foreground, one request at a time, unmounted by the kernel's helper once it is gone.
    std::vector<char*> args {argv[0], const_cast<char*>("-f"), const_cast<char*>("-s"), const_cast<char*>("-o"),
                             const_cast<char*>("ro,auto_unmount,default_permissions,allow_other"), argv[1]};
    return fuse_main(int(args.size()), args.data(), &ops, nullptr);
}
