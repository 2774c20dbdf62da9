// Reference reader and writer of the save files, on the standard .NET binary formatter (Mono).
//
//   read <file>                      prints the record the file holds (see Print*)
//   write-player <file> <level as UTF-8 hex> <resource bits> <playCounter> <progressStartLevel>
//                <progressEndLevel> [list op ...]   ops: from:<bits>;<bits>... add:<bits> set:<i>:<bits>
//   write-grid <file> [dictionary op ...]            ops: add:<k>:<v> set:<k>:<v> remove:<k> clear
//
// Floats travel as their bit patterns in hex, strings as UTF-8 hex, so nothing depends on the
// locale. Private bookkeeping (capacity, bucket count, versions) is printed too, since the save
// files carry it.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Tovik.Common
{
    [Serializable]
    public class PlayerData
    {
        public string level;
        public float resource;
        public int playCounter;
        public int progressStartLevel;
        public int progressEndLevel;
        public List<float> prices;
    }

    [Serializable]
    public class GridData
    {
        public Dictionary<int, int> currentGrid;
        public GridData(Dictionary<int, int> grid) { currentGrid = grid; }
    }
}

// Maps the game's library name to this program, both ways.
class GameLibraryBinder : SerializationBinder
{
    // HOLDFAST_SAVE_LIBRARY writes under another library name, as another build would.
    static readonly string GameLibrary =
        Environment.GetEnvironmentVariable("HOLDFAST_SAVE_LIBRARY") ??
        "Holdfast, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    public override Type BindToType(string assemblyName, string typeName)
    {
        var own = Assembly.GetExecutingAssembly().GetType(typeName, false);
        if (own != null) return own;
        return Type.GetType(typeName + ", " + assemblyName, true);
    }

    public override void BindToName(Type type, out string assemblyName, out string typeName)
    {
        assemblyName = null;
        typeName = null;
        if (type.Assembly == Assembly.GetExecutingAssembly())
        {
            assemblyName = GameLibrary;
            typeName = type.FullName;
        }
    }
}

static class NrbfReference
{
    static BinaryFormatter Formatter()
    {
        return new BinaryFormatter { Binder = new GameLibraryBinder() };
    }

    static object Private(object owner, string field)
    {
        return owner.GetType().GetField(field, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(owner);
    }

    static string Bits(float value)
    {
        return BitConverter.ToUInt32(BitConverter.GetBytes(value), 0).ToString("x8");
    }

    static float Single(string bits)
    {
        return BitConverter.ToSingle(BitConverter.GetBytes(uint.Parse(bits, NumberStyles.HexNumber)), 0);
    }

    static int Int(string text)
    {
        return int.Parse(text, CultureInfo.InvariantCulture);
    }

    static string Hex(string text)
    {
        return string.Concat(Encoding.UTF8.GetBytes(text).Select(b => b.ToString("x2")));
    }

    static string Unhex(string hex)
    {
        var bytes = new byte[hex.Length / 2];
        for (int i = 0; i < bytes.Length; ++i) bytes[i] = byte.Parse(hex.Substring(2 * i, 2), NumberStyles.HexNumber);
        return Encoding.UTF8.GetString(bytes);
    }

    static void PrintPlayer(Tovik.Common.PlayerData data)
    {
        Console.WriteLine("PlayerData");
        Console.WriteLine("level=" + Hex(data.level));
        Console.WriteLine("resource=" + Bits(data.resource));
        Console.WriteLine("playCounter=" + data.playCounter);
        Console.WriteLine("progressStartLevel=" + data.progressStartLevel);
        Console.WriteLine("progressEndLevel=" + data.progressEndLevel);
        var prices = data.prices;
        Console.WriteLine("prices=" + prices.Count + " " + prices.Capacity + " " + Private(prices, "_version") + " : " +
                          string.Join(",", prices.Select(Bits)));
    }

    static void PrintGrid(Tovik.Common.GridData data)
    {
        var grid = data.currentGrid;
        var buckets = (int[])Private(grid, "_buckets");
        Console.WriteLine("GridData");
        Console.WriteLine("currentGrid=" + grid.Count + " " + (buckets == null ? 0 : buckets.Length) + " " +
                          Private(grid, "_version") + " : " + string.Join(",", grid.Select(p => p.Key + "=" + p.Value)));
    }

    static void WritePlayer(string[] args)
    {
        var data = new Tovik.Common.PlayerData
        {
            level = Unhex(args[2]),
            resource = Single(args[3]),
            playCounter = Int(args[4]),
            progressStartLevel = Int(args[5]),
            progressEndLevel = Int(args[6]),
            prices = new List<float>(),
        };
        foreach (var op in args.Skip(7))
        {
            var parts = op.Split(':');
            if (parts[0] == "from")
                data.prices = new List<float>(parts[1].Length == 0 ? new float[0] : parts[1].Split(';').Select(Single).ToArray());
            else if (parts[0] == "add") data.prices.Add(Single(parts[1]));
            else if (parts[0] == "set") data.prices[Int(parts[1])] = Single(parts[2]);
            else throw new ArgumentException("unknown list op " + op);
        }
        using (var stream = File.Create(args[1])) Formatter().Serialize(stream, data);
    }

    static void WriteGrid(string[] args)
    {
        var grid = new Dictionary<int, int>();
        foreach (var op in args.Skip(2))
        {
            var parts = op.Split(':');
            if (parts[0] == "add") grid.Add(Int(parts[1]), Int(parts[2]));
            else if (parts[0] == "set") grid[Int(parts[1])] = Int(parts[2]);
            else if (parts[0] == "remove") grid.Remove(Int(parts[1]));
            else if (parts[0] == "clear") grid.Clear();
            else throw new ArgumentException("unknown dictionary op " + op);
        }
        using (var stream = File.Create(args[1])) Formatter().Serialize(stream, new Tovik.Common.GridData(grid));
    }

    static int Main(string[] args)
    {
        try
        {
            if (args.Length >= 2 && args[0] == "read")
            {
                object root;
                using (var stream = File.OpenRead(args[1]))
                {
                    root = Formatter().Deserialize(stream);
                    if (stream.Position != stream.Length) throw new SerializationException("bytes after the graph");
                }
                if (root is Tovik.Common.PlayerData) PrintPlayer((Tovik.Common.PlayerData)root);
                else if (root is Tovik.Common.GridData) PrintGrid((Tovik.Common.GridData)root);
                else throw new SerializationException("root is " + root);
            }
            else if (args.Length >= 7 && args[0] == "write-player") WritePlayer(args);
            else if (args.Length >= 2 && args[0] == "write-grid") WriteGrid(args);
            else throw new ArgumentException("usage: read <file> | write-player ... | write-grid ...");
            return 0;
        }
        catch (Exception error)
        {
            Console.WriteLine("error: " + error.GetType().Name + ": " + error.Message);
            return 2;
        }
    }
}
