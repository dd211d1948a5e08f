#pragma once

// Why reading or writing a file failed, as the clerk is told. UTF-8. The
// pages put the file's name in front.

namespace csb::basetext {

inline constexpr const char* kCannotOpen = "无法打开文件：";
inline constexpr const char* kTooLarge = "文件太大，超过 ";  // + the limit
inline constexpr const char* kBytes = " 字节";
inline constexpr const char* kReadError = "读取出错：";
inline constexpr const char* kNoFileName = "路径里没有文件名";
inline constexpr const char* kReadOnly = "文件是只读的，不能改写";
inline constexpr const char* kCannotCreate = "无法建立文件：";
inline constexpr const char* kWriteError = "写入出错：";
inline constexpr const char* kCannotFlush = "无法写入磁盘：";
inline constexpr const char* kCannotReplace = "无法替换原来的文件：";
inline constexpr const char* kAlreadyReplaced = "文件已经写好了，不能再写一次";
inline constexpr const char* kCannotExamine = "无法查看这个文件：";
inline constexpr const char* kCannotReadLink = "无法读取链接：";
inline constexpr const char* kTooManyLinks = "链接的层数太多";
// Only regular files are read or replaced: "不是普通文件（文件夹）".
inline constexpr const char* kNotRegularFile = "不是普通文件（";
inline constexpr const char* kNotRegularFileEnd = "）";
inline constexpr const char* kKindFolder = "文件夹";
inline constexpr const char* kKindFifo = "管道";
inline constexpr const char* kKindSocket = "套接字";
inline constexpr const char* kKindBlockDevice = "块设备";
inline constexpr const char* kKindCharacterDevice = "字符设备";
inline constexpr const char* kKindOther = "特殊文件";
// A private working folder.
inline constexpr const char* kNoParentFolder = "没有可以建立文件夹的地方";
inline constexpr const char* kCannotMakeFolder = "无法建立文件夹：";  // + the parent folder

// What the system said, for the causes a clerk meets; any other is named
// by its number.
inline constexpr const char* kNoSuchFile = "文件或文件夹不存在";
inline constexpr const char* kNoPermission = "没有权限";
inline constexpr const char* kDiskFull = "磁盘空间不足";
inline constexpr const char* kFileTooBig = "文件超出了允许的大小";
inline constexpr const char* kReadOnlyDisk = "磁盘是只读的";
inline constexpr const char* kIsFolder = "这是一个文件夹";
inline constexpr const char* kNotFolder = "路径中有一项不是文件夹";
inline constexpr const char* kNameTooLong = "文件名太长";
inline constexpr const char* kTooManyFiles = "打开的文件太多";
inline constexpr const char* kDiskError = "磁盘读写错误";
inline constexpr const char* kBusy = "文件正被别的程序使用";
inline constexpr const char* kBadName = "文件名无效";
inline constexpr const char* kSystemError = "系统错误 ";  // + the number

}  // namespace csb::basetext
