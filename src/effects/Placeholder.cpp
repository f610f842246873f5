// effects subsystem: sources land here.
namespace Kite {}
