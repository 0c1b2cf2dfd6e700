// A folder on a full disk for tests: a small tmpfs in the test process's own mount namespace
// where the machine allows mounting, else a file size limit that makes any larger write fail.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace vz::test {

// Files written into Path() before Fill() stay; after it nothing more fits: on a tmpfs the
// disk is full (ENOSPC, "brak miejsca na dysku"); without a mount every file of this process
// and of the programs it starts may grow to `limit` bytes only (EFBIG). Reason() is the
// message part either gives. The disk (or the limit) goes with the object.
class FullDisk {
  public:
    explicit FullDisk(qint64 limit = 256) : limit_(limit) {
        // A mount namespace of this process's own: the tmpfs is seen by it and its children
        // only, and vanishes with them.
        const QByteArray where = QFile::encodeName(dir_.path());
        mounted_ = ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
        if (limited_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    bool Mounted() const { return mounted_; }

    // Fills the tmpfs to its last byte, or sets the file size limit.
    void Fill() {
        if (mounted_) {
            QFile filler(Path(QStringLiteral(".wypelnienie")));
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
            const QByteArray block(1024, 'x');
            while (filler.write(block) == block.size()) {
            }
            const QByteArray byte(1, 'x');
            while (filler.write(byte) == 1) {
            }
            return;
        }
        // A write beyond the limit fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = static_cast<rlim_t>(limit_);
        limited_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }

    QString Reason() const {
        return mounted_ ? QStringLiteral("brak miejsca na dysku")
                        : QStringLiteral("największy rozmiar");
    }

  private:
    QTemporaryDir dir_;
    qint64 limit_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
};

} // namespace vz::test
