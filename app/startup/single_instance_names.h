#pragma once
// The names a running instance answers to: its DDE services and topics,
// the item of an image hand-over, and the start-up mutex.
constexpr const char16_t* kInstanceService = u"Varnholt Quillmarch";
constexpr const char16_t* kInstancePlenumService = u"Varnholt Quillmarch Plenum";
constexpr const char16_t* kSystemTopic = u"System";
constexpr const char16_t* kSnapshotTopic = u"Snapshot";
constexpr const char16_t* kImageItem = u"Image";
constexpr const char16_t* kStartupMutexName = u"Local\\com.orbel.OrbelQuillmarchPlenum.startup";
