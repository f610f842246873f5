// particles subsystem: sources land here.
namespace Kite {}
