// menu subsystem: sources land here.
namespace Kite {}
