#pragma once
// Files and executables found on disk, with their per-file settings
// (enabled, comment) kept as global values under a key made from the path.
#include <QString>

class QObject;
class TKycProcess;

// The absolute path with "\", "/", ".", ";" and ":" turned into "_".
QString kycFileSettingsKey(const QString& absolutePath);

class TKycFile {
public:
    explicit TKycFile(const QString& path = QString(), int rank = 1000, bool enabled = true);
    TKycFile(const TKycFile&) = default;
    TKycFile& operator=(const TKycFile&) = default;
    virtual ~TKycFile() = default;

    virtual QString label() const { return label_; }
    virtual bool isExecutable() const { return false; }
    virtual bool isDocument() const { return false; }

    // Also reads the entry's settings: disabled and comment.
    void setPath(const QString& path);
    // Both are written to the settings store.
    void setComment(const QString& text);
    void setEnabled(bool enabled);
    void setRank(int rank) { rank_ = rank; }
    void setIconName(const QString& name) { iconName_ = name; }
    void setLabel(const QString& label) { label_ = label; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    void setDefault(bool isDefault) { default_ = isDefault; }

    QString path() const { return path_; }
    QString absolutePath() const;
    QString baseName() const;
    QString extension() const;
    int rank() const { return rank_; }
    QString comment() const { return comment_; }
    QString iconName() const { return iconName_; }
    bool enabled() const { return enabled_; }
    bool hidden() const { return hidden_; }
    bool isDefault() const { return default_; }

private:
    QString path_;
    int rank_;
    QString comment_;
    QString iconName_;
    bool enabled_;
    bool hidden_ = false;
    bool default_ = false;
    QString label_;
};

class TKycExecutable : public TKycFile {
public:
    explicit TKycExecutable(const QString& path = QString()) : TKycFile(path, 1000, true) {}

    QString label() const override { return labelText_; }
    // A process made by the factory named by the process kind (else by the
    // base name), else a plain process.
    virtual TKycProcess* createProcess(QObject* parent) const;

    void setProcessKind(const QString& kind) { processKind_ = kind; }
    QString processKind() const { return processKind_; }
    void setLabelText(const QString& text) { labelText_ = text; }
    void setText(const QString& text) { text_ = text; }
    QString text() const { return text_; }

private:
    QString text_;
    QString processKind_;
    QString labelText_;
};
